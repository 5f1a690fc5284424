(program [5:1-25:4]
  body: (declaration [5:1-5:19] type: int
    names: (id [5:5-5:6] "n")
    names: (id [5:8-5:9] "i")
    names: (id [5:11-5:12] "x")
    names: (id [5:14-5:19] "total"))
  body: (declaration [6:1-6:12] type: double
    names: (id [6:8-6:12] "mean"))
  body: (declaration [7:1-7:13] type: string
    names: (id [7:8-7:13] "label"))
  body: (assign [8:1-8:18] name: "label"
    value: (string [8:10-8:18] "'total:'"))
  body: (read [9:1-9:7] name: "n")
  body: (assign [10:1-10:7] name: "i"
    value: (integer [10:6-10:7] 0))
  body: (assign [11:1-11:11] name: "total"
    value: (integer [11:10-11:11] 0))
  body: (if [12:1-25:4]
    condition: (op [12:4-12:9] ">"
      left: (id [12:4-12:5] "n")
      right: (integer [12:8-12:9] 0))
    then: (repeat [13:3-17:15]
      body: (read [14:5-14:11] name: "x")
      body: (assign [15:5-15:23] name: "total"
        value: (op [15:14-15:23] "+"
          left: (id [15:14-15:19] "total")
          right: (id [15:22-15:23] "x")))
      body: (assign [16:5-16:15] name: "i"
        value: (op [16:10-16:15] "+"
          left: (id [16:10-16:11] "i")
          right: (integer [16:14-16:15] 1)))
      condition: (op [17:9-17:15] ">="
        left: (id [17:9-17:10] "i")
        right: (id [17:14-17:15] "n")))
    then: (assign [18:3-18:20] name: "mean"
      value: (op [18:11-18:20] "/"
        left: (id [18:11-18:16] "total")
        right: (id [18:19-18:20] "n")))
    then: (write [19:3-19:14]
      value: (id [19:9-19:14] "label"))
    then: (write [20:3-20:14]
      value: (id [20:9-20:14] "total"))
    then: (write [21:3-21:16]
      value: (string [21:9-21:16] "'mean:'"))
    then: (write [22:3-22:13]
      value: (id [22:9-22:13] "mean"))
    else: (write [24:3-24:25]
      value: (string [24:9-24:25] "'nothing to add'"))))
