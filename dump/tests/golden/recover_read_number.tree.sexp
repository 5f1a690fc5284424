(program [3:1]
  body: (read [2:1] name: (MISSING)))
