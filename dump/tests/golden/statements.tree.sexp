(program [2:1-16:13]
  body: (declaration [2:1-2:9] type: int
    names: (id [2:5-2:6] "i")
    names: (id [2:8-2:9] "j"))
  body: (declaration [3:1-3:7] type: bool
    names: (id [3:6-3:7] "b"))
  body: (declaration [4:1-4:9] type: string
    names: (id [4:8-4:9] "s"))
  body: (declaration [5:1-5:8] type: float
    names: (id [5:7-5:8] "f"))
  body: (declaration [6:1-6:9] type: double
    names: (id [6:8-6:9] "d"))
  body: (read [7:1-7:7] name: "i")
  body: (assign [8:1-8:25] name: "j"
    value: (op [8:6-8:25] "-"
      left: (op [8:6-8:17] "*"
        left: (op [8:7-8:12] "+"
          left: (id [8:7-8:8] "i")
          right: (integer [8:11-8:12] 2))
        right: (integer [8:16-8:17] 3))
      right: (op [8:20-8:25] "/"
        left: (id [8:20-8:21] "i")
        right: (integer [8:24-8:25] 4))))
  body: (assign [9:1-9:10] name: "b"
    value: (bool [9:6-9:10] "true"))
  body: (assign [10:1-10:12] name: "s"
    value: (string [10:6-10:12] "'text'"))
  body: (assign [11:1-11:9] name: "f"
    value: (float [11:6-11:9] "1.5"))
  body: (if [12:1-12:39]
    condition: (op [12:4-12:9] "<"
      left: (id [12:4-12:5] "i")
      right: (id [12:8-12:9] "j"))
    then: (write [12:15-12:22]
      value: (id [12:21-12:22] "i"))
    else: (write [12:28-12:35]
      value: (id [12:34-12:35] "j")))
  body: (if [13:1-13:33]
    condition: (op [13:4-13:13] "="
      left: (id [13:4-13:5] "b")
      right: (bool [13:8-13:13] "false"))
    then: (write [13:19-13:29]
      value: (string [13:25-13:29] "'no'")))
  body: (repeat [14:1-14:32]
    body: (assign [14:8-14:18] name: "i"
      value: (op [14:13-14:18] "+"
        left: (id [14:13-14:14] "i")
        right: (integer [14:17-14:18] 1)))
    condition: (op [14:25-14:32] ">="
      left: (id [14:25-14:26] "i")
      right: (integer [14:30-14:32] 10)))
  body: (while [15:1-15:35]
    body: (assign [15:4-15:14] name: "j"
      value: (op [15:9-15:14] "-"
        left: (id [15:9-15:10] "j")
        right: (integer [15:13-15:14] 1)))
    body: (write [15:16-15:23]
      value: (id [15:22-15:23] "j"))
    condition: (op [15:30-15:35] ">"
      left: (id [15:30-15:31] "j")
      right: (integer [15:34-15:35] 0)))
  body: (write [16:1-16:13]
    value: (op [16:7-16:13] "<="
      left: (id [16:7-16:8] "i")
      right: (id [16:12-16:13] "j"))))
