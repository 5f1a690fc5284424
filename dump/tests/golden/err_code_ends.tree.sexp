(program [2:1-2:8]
  body: (write [2:1-2:8]
    value: (integer [2:7-2:8] 1)))
