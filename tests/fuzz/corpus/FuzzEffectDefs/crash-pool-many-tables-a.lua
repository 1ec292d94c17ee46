-- Sixty thousand small tables in the sandbox and as many copies in the game state. Games one after
-- another must give them back: two of these used to take the whole script pool arena, after which
-- its C heap blocks were dropped and reported as leaked.
Kept = {} for i = 1, 60000 do Kept[i] = {} end
