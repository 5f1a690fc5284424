(program [2:9]
  body: (write [2:1]
    value: (integer [2:7] 1)))
