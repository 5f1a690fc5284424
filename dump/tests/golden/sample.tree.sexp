(program [5:1]
  body: (declaration [2:1] type: int
    names: (id [2:5] "x"))
  body: (read [3:1] name: "x")
  body: (if [4:1]
    condition: (op [4:6] "<"
      left: (integer [4:4] 0)
      right: (id [4:8] "x"))
    then: (write [4:15]
      value: (id [4:21] "x"))))
