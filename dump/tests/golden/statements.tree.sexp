(program [17:1]
  body: (declaration [2:1] type: int
    names: (id [2:5] "i")
    names: (id [2:8] "j"))
  body: (declaration [3:1] type: bool
    names: (id [3:6] "b"))
  body: (declaration [4:1] type: string
    names: (id [4:8] "s"))
  body: (declaration [5:1] type: float
    names: (id [5:7] "f"))
  body: (declaration [6:1] type: double
    names: (id [6:8] "d"))
  body: (read [7:1] name: "i")
  body: (assign [8:1] name: "j"
    value: (op [8:18] "-"
      left: (op [8:14] "*"
        left: (op [8:9] "+"
          left: (id [8:7] "i")
          right: (integer [8:11] 2))
        right: (integer [8:16] 3))
      right: (op [8:22] "/"
        left: (id [8:20] "i")
        right: (integer [8:24] 4))))
  body: (assign [9:1] name: "b"
    value: (bool [9:6] "true"))
  body: (assign [10:1] name: "s"
    value: (string [10:6] "'text'"))
  body: (assign [11:1] name: "f"
    value: (float [11:6] "1.5"))
  body: (if [12:1]
    condition: (op [12:6] "<"
      left: (id [12:4] "i")
      right: (id [12:8] "j"))
    then: (write [12:15]
      value: (id [12:21] "i"))
    else: (write [12:28]
      value: (id [12:34] "j")))
  body: (if [13:1]
    condition: (op [13:6] "="
      left: (id [13:4] "b")
      right: (bool [13:8] "false"))
    then: (write [13:19]
      value: (string [13:25] "'no'")))
  body: (repeat [14:1]
    body: (assign [14:8] name: "i"
      value: (op [14:15] "+"
        left: (id [14:13] "i")
        right: (integer [14:17] 1)))
    condition: (op [14:27] ">="
      left: (id [14:25] "i")
      right: (integer [14:30] 10)))
  body: (while [15:1]
    body: (assign [15:4] name: "j"
      value: (op [15:11] "-"
        left: (id [15:9] "j")
        right: (integer [15:13] 1)))
    body: (write [15:16]
      value: (id [15:22] "j"))
    condition: (op [15:32] ">"
      left: (id [15:30] "j")
      right: (integer [15:34] 0)))
  body: (write [16:1]
    value: (op [16:9] "<="
      left: (id [16:7] "i")
      right: (id [16:12] "j"))))
