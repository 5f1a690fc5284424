(program [2:1-4:26]
  body: (declaration [2:1-2:6] type: int
    names: (id [2:5-2:6] "x"))
  body: (read [3:1-3:7] name: "x")
  body: (if [4:1-4:26]
    condition: (op [4:4-4:9] "<"
      left: (integer [4:4-4:5] 0)
      right: (id [4:8-4:9] "x"))
    then: (write [4:15-4:22]
      value: (id [4:21-4:22] "x"))))
