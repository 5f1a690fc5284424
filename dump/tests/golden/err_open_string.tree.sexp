(program [1:1-1:20]
  body: (write [1:1-1:20]
    value: (MISSING)))
