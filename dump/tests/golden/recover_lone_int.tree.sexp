(program [2:1-2:4]
  body: (declaration [2:1-2:4] type: int
    names: (id [2:4-2:4] "")))
