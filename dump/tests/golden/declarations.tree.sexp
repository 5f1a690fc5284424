(program [2:1-8:12]
  body: (declaration [2:1-2:12] type: int
    names: (id [2:5-2:6] "a")
    names: (id [2:8-2:9] "b")
    names: (id [2:11-2:12] "c"))
  body: (declaration [3:1-3:10] type: bool
    names: (id [3:6-3:10] "flag"))
  body: (declaration [4:1-4:12] type: string
    names: (id [4:8-4:9] "s")
    names: (id [4:11-4:12] "t"))
  body: (declaration [5:1-5:8] type: float
    names: (id [5:7-5:8] "f"))
  body: (declaration [6:1-6:9] type: double
    names: (id [6:8-6:9] "d"))
  body: (read [7:1-7:7] name: "d")
  body: (write [8:1-8:12]
    value: (op [8:7-8:12] "+"
      left: (id [8:7-8:8] "a")
      right: (id [8:11-8:12] "b"))))
