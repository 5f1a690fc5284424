(program [3:1]
  body: (declaration [2:1] type: int
    names: (id [3:1] "")))
