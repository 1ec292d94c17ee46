t = {} t[1] = t
Messages = { id = { text = 5, subtitles = { {1, 'x', {}, true, 'y'}, 7, t }, voice = 'tutorials', actor = '../..' },
  [1] = { id = { voice = string.rep('v', 4000) } }, [2] = 'no' }
