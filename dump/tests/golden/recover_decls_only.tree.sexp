(program [3:1]
  body: (declaration [2:1] type: int
    names: (id [2:5] "x")))
