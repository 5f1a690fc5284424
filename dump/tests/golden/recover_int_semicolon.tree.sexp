(program [2:1-3:8]
  body: (declaration [2:1-2:4] type: int
    names: (id [2:4-2:4] ";"))
  body: (write [3:1-3:8]
    value: (integer [3:7-3:8] 1)))
