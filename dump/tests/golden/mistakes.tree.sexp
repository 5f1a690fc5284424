(program [5:1-23:4]
  body: (declaration [5:1-5:13] type: int
    names: (id [5:5-5:6] "n")
    names: (id [5:8-5:13] "total"))
  body: (declaration [6:1-6:11] type: string
    names: (id [6:8-6:11] "msg"))
  body: (read [8:1-8:7] name: "n")
  body: (assign [9:1-9:11] name: "total"
    value: (integer [9:10-9:11] 0))
  body: (assign [11:1-11:20] name: "total"
    value: (op [11:7-11:20] "="
      left: (MISSING)
      right: (op [11:11-11:20] "+"
        left: (id [11:11-11:16] "total")
        right: (integer [11:19-11:20] 1))))
  body: (assign [13:1-13:22] name: "msg"
    value: (MISSING))
  body: (write [15:1-15:8]
    value: (MISSING))
  body: (assign [15:8-15:14] name: "hello"
    value: (MISSING))
  body: (assign [17:5-17:7] name: "k"
    value: (MISSING))
  body: (assign [18:1-18:7] name: "k"
    value: (id [18:6-18:7] "n"))
  body: (if [19:1-23:4]
    condition: (op [19:4-19:9] ">"
      left: (id [19:4-19:5] "n")
      right: (integer [19:8-19:9] 0))
    then: (write [20:3-20:14]
      value: (id [20:9-20:14] "total"))
    then: (assign [22:3-22:17] name: "total"
      value: (op [22:12-22:17] "*"
        left: (id [22:12-22:13] "n")
        right: (integer [22:16-22:17] 2)))))
