(program [2:1-24:16]
  body: (declaration [2:1-2:16] type: int
    names: (id [2:5-2:8] "row")
    names: (id [2:10-2:13] "col")
    names: (id [2:15-2:16] "n"))
  body: (declaration [3:1-3:10] type: bool
    names: (id [3:6-3:10] "done"))
  body: (assign [4:1-4:7] name: "n"
    value: (integer [4:6-4:7] 5))
  body: (assign [5:1-5:9] name: "row"
    value: (integer [5:8-5:9] 1))
  body: (while [7:1-14:15]
    body: (assign [8:3-8:11] name: "col"
      value: (integer [8:10-8:11] 1))
    body: (repeat [9:3-12:16]
      body: (write [10:5-10:20]
        value: (op [10:11-10:20] "*"
          left: (id [10:11-10:14] "row")
          right: (id [10:17-10:20] "col")))
      body: (assign [11:5-11:19] name: "col"
        value: (op [11:12-11:19] "+"
          left: (id [11:12-11:15] "col")
          right: (integer [11:18-11:19] 1)))
      condition: (op [12:9-12:16] ">"
        left: (id [12:9-12:12] "col")
        right: (id [12:15-12:16] "n")))
    body: (assign [13:3-13:17] name: "row"
      value: (op [13:10-13:17] "+"
        left: (id [13:10-13:13] "row")
        right: (integer [13:16-13:17] 1)))
    condition: (op [14:7-14:15] "<="
      left: (id [14:7-14:10] "row")
      right: (id [14:14-14:15] "n")))
  body: (assign [16:1-16:14] name: "done"
    value: (bool [16:9-16:14] "false"))
  body: (while [17:1-23:19]
    body: (write [18:3-18:10]
      value: (id [18:9-18:10] "n"))
    body: (assign [19:3-19:13] name: "n"
      value: (op [19:8-19:13] "-"
        left: (id [19:8-19:9] "n")
        right: (integer [19:12-19:13] 1)))
    body: (if [20:3-22:6]
      condition: (op [20:6-20:11] "<"
        left: (id [20:6-20:7] "n")
        right: (integer [20:10-20:11] 2))
      then: (assign [21:5-21:17] name: "done"
        value: (bool [21:13-21:17] "true")))
    condition: (op [23:7-23:19] "="
      left: (id [23:7-23:11] "done")
      right: (bool [23:14-23:19] "false")))
  body: (write [24:1-24:16]
    value: (string [24:7-24:16] "'liftoff'")))
