(program [24:1]
  body: (declaration [5:1] type: int
    names: (id [5:5] "n")
    names: (id [5:8] "total"))
  body: (declaration [6:1] type: string
    names: (id [6:8] "msg"))
  body: (read [8:1] name: "n")
  body: (assign [9:1] name: "total"
    value: (integer [9:10] 0))
  body: (assign [11:1] name: "total"
    value: (op [11:9] "="
      left: (MISSING)
      right: (op [11:17] "+"
        left: (id [11:11] "total")
        right: (integer [11:19] 1))))
  body: (assign [13:1] name: "msg"
    value: (MISSING))
  body: (write [15:1]
    value: (MISSING))
  body: (assign [15:8] name: "hello"
    value: (MISSING))
  body: (assign [17:5] name: "k"
    value: (MISSING))
  body: (assign [18:1] name: "k"
    value: (id [18:6] "n"))
  body: (if [19:1]
    condition: (op [19:6] ">"
      left: (id [19:4] "n")
      right: (integer [19:8] 0))
    then: (write [20:3]
      value: (id [20:9] "total"))
    then: (assign [22:3] name: "total"
      value: (op [22:14] "*"
        left: (id [22:12] "n")
        right: (integer [22:16] 2)))))
