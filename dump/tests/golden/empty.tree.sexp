(program [2:1]
  body: (MISSING))
