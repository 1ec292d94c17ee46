TutorialLib = { { GroupName = "t1", { Name = "tut.a", Index = 2, Movie = "t.bik", Description = "how" } },
                { }, { }, { }, { }, { }, { }, { }, { }, { }, { }, { },
                { GroupName = "t13", { Name = "tut.b", Index = 9, LuaCommand = "Go()" } } }
NoseArt = { [0] = { Texture = "a.tga", IsJapan = 0 }, [5] = { Texture = "b.tga", IsJapan = 1 },
            [7] = "not a table", [999] = { Texture = "c.tga", IsJapan = 1 }, [1000] = { Texture = "d.tga" } }
