(program [9:1]
  body: (declaration [2:1] type: int
    names: (id [2:5] "a")
    names: (id [2:8] "b")
    names: (id [2:11] "c"))
  body: (declaration [3:1] type: bool
    names: (id [3:6] "flag"))
  body: (declaration [4:1] type: string
    names: (id [4:8] "s")
    names: (id [4:11] "t"))
  body: (declaration [5:1] type: float
    names: (id [5:7] "f"))
  body: (declaration [6:1] type: double
    names: (id [6:8] "d"))
  body: (read [7:1] name: "d")
  body: (write [8:1]
    value: (op [8:9] "+"
      left: (id [8:7] "a")
      right: (id [8:11] "b"))))
