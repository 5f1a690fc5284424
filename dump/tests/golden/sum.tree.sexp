(program [26:1]
  body: (declaration [5:1] type: int
    names: (id [5:5] "n")
    names: (id [5:8] "i")
    names: (id [5:11] "x")
    names: (id [5:14] "total"))
  body: (declaration [6:1] type: double
    names: (id [6:8] "mean"))
  body: (declaration [7:1] type: string
    names: (id [7:8] "label"))
  body: (assign [8:1] name: "label"
    value: (string [8:10] "'total:'"))
  body: (read [9:1] name: "n")
  body: (assign [10:1] name: "i"
    value: (integer [10:6] 0))
  body: (assign [11:1] name: "total"
    value: (integer [11:10] 0))
  body: (if [12:1]
    condition: (op [12:6] ">"
      left: (id [12:4] "n")
      right: (integer [12:8] 0))
    then: (repeat [13:3]
      body: (read [14:5] name: "x")
      body: (assign [15:5] name: "total"
        value: (op [15:20] "+"
          left: (id [15:14] "total")
          right: (id [15:22] "x")))
      body: (assign [16:5] name: "i"
        value: (op [16:12] "+"
          left: (id [16:10] "i")
          right: (integer [16:14] 1)))
      condition: (op [17:11] ">="
        left: (id [17:9] "i")
        right: (id [17:14] "n")))
    then: (assign [18:3] name: "mean"
      value: (op [18:17] "/"
        left: (id [18:11] "total")
        right: (id [18:19] "n")))
    then: (write [19:3]
      value: (id [19:9] "label"))
    then: (write [20:3]
      value: (id [20:9] "total"))
    then: (write [21:3]
      value: (string [21:9] "'mean:'"))
    then: (write [22:3]
      value: (id [22:9] "mean"))
    else: (write [24:3]
      value: (string [24:9] "'nothing to add'"))))
