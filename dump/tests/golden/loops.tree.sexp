(program [25:1]
  body: (declaration [2:1] type: int
    names: (id [2:5] "row")
    names: (id [2:10] "col")
    names: (id [2:15] "n"))
  body: (declaration [3:1] type: bool
    names: (id [3:6] "done"))
  body: (assign [4:1] name: "n"
    value: (integer [4:6] 5))
  body: (assign [5:1] name: "row"
    value: (integer [5:8] 1))
  body: (while [7:1]
    body: (assign [8:3] name: "col"
      value: (integer [8:10] 1))
    body: (repeat [9:3]
      body: (write [10:5]
        value: (op [10:15] "*"
          left: (id [10:11] "row")
          right: (id [10:17] "col")))
      body: (assign [11:5] name: "col"
        value: (op [11:16] "+"
          left: (id [11:12] "col")
          right: (integer [11:18] 1)))
      condition: (op [12:13] ">"
        left: (id [12:9] "col")
        right: (id [12:15] "n")))
    body: (assign [13:3] name: "row"
      value: (op [13:14] "+"
        left: (id [13:10] "row")
        right: (integer [13:16] 1)))
    condition: (op [14:11] "<="
      left: (id [14:7] "row")
      right: (id [14:14] "n")))
  body: (assign [16:1] name: "done"
    value: (bool [16:9] "false"))
  body: (while [17:1]
    body: (write [18:3]
      value: (id [18:9] "n"))
    body: (assign [19:3] name: "n"
      value: (op [19:10] "-"
        left: (id [19:8] "n")
        right: (integer [19:12] 1)))
    body: (if [20:3]
      condition: (op [20:8] "<"
        left: (id [20:6] "n")
        right: (integer [20:10] 2))
      then: (assign [21:5] name: "done"
        value: (bool [21:13] "true")))
    condition: (op [23:12] "="
      left: (id [23:7] "done")
      right: (bool [23:14] "false")))
  body: (write [24:1]
    value: (string [24:7] "'liftoff'")))
