(program [2:1-2:7]
  body: (declaration [2:1-2:6] type: int
    names: (id [2:5-2:6] "x")))
