(program [2:1-2:9]
  body: (write [2:1-2:8]
    value: (MISSING)))
