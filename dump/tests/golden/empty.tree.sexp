(program [1:1-1:1]
  body: (MISSING))
