(program [2:1-2:7]
  body: (read [2:1-2:5] name: (MISSING)))
