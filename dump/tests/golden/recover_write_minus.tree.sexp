(program [3:1]
  body: (write [2:1]
    value: (MISSING)))
