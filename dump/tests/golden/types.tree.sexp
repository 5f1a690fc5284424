(program [31:1]
  body: (declaration [4:1] type: int
    names: (id [4:5] "count")
    names: (id [4:12] "limit"))
  body: (declaration [5:1] type: bool
    names: (id [5:6] "ready")
    names: (id [5:13] "valid"))
  body: (declaration [6:1] type: string
    names: (id [6:8] "name")
    names: (id [6:14] "greeting"))
  body: (declaration [7:1] type: float
    names: (id [7:7] "radius")
    names: (id [7:15] "area"))
  body: (declaration [8:1] type: double
    names: (id [8:8] "pi")
    names: (id [8:12] "half"))
  body: (assign [9:1] name: "count"
    value: (integer [9:10] 42))
  body: (assign [10:1] name: "limit"
    value: (integer [10:10] 100))
  body: (assign [11:1] name: "ready"
    value: (bool [11:10] "true"))
  body: (assign [12:1] name: "valid"
    value: (bool [12:10] "false"))
  body: (assign [13:1] name: "name"
    value: (string [13:9] "'DAXO'"))
  body: (assign [14:1] name: "greeting"
    value: (string [14:13] "'hello, world'"))
  body: (assign [15:1] name: "pi"
    value: (float [15:7] "3.14"))
  body: (assign [16:1] name: "half"
    value: (float [16:9] "0.5"))
  body: (assign [17:1] name: "radius"
    value: (float [17:11] "2."))
  body: (assign [18:1] name: "area"
    value: (op [18:21] "*"
      left: (op [18:12] "*"
        left: (id [18:9] "pi")
        right: (id [18:14] "radius"))
      right: (id [18:23] "radius")))
  body: (if [19:1]
    condition: (op [19:10] "<="
      left: (id [19:4] "count")
      right: (id [19:13] "limit"))
    then: (write [20:3]
      value: (id [20:9] "greeting")))
  body: (if [22:1]
    condition: (op [22:20] "="
      left: (op [22:16] "*"
        left: (op [22:11] "+"
          left: (id [22:5] "count")
          right: (integer [22:13] 8))
        right: (integer [22:18] 2))
      right: (id [22:22] "limit"))
    then: (assign [23:3] name: "valid"
      value: (bool [23:12] "true"))
    else: (assign [25:3] name: "valid"
      value: (id [25:12] "ready")))
  body: (if [27:1]
    condition: (op [27:9] ">="
      left: (id [27:4] "area")
      right: (float [27:12] "12.0"))
    then: (write [27:22]
      value: (string [27:28] "'big'")))
  body: (read [28:1] name: "name")
  body: (write [29:1]
    value: (id [29:7] "name"))
  body: (write [30:1]
    value: (op [30:27] "*"
      left: (op [30:23] "/"
        left: (op [30:14] "-"
          left: (id [30:8] "limit")
          right: (id [30:16] "count"))
        right: (integer [30:25] 2))
      right: (id [30:29] "half"))))
