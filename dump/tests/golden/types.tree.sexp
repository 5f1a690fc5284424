(program [4:1-30:33]
  body: (declaration [4:1-4:17] type: int
    names: (id [4:5-4:10] "count")
    names: (id [4:12-4:17] "limit"))
  body: (declaration [5:1-5:18] type: bool
    names: (id [5:6-5:11] "ready")
    names: (id [5:13-5:18] "valid"))
  body: (declaration [6:1-6:22] type: string
    names: (id [6:8-6:12] "name")
    names: (id [6:14-6:22] "greeting"))
  body: (declaration [7:1-7:19] type: float
    names: (id [7:7-7:13] "radius")
    names: (id [7:15-7:19] "area"))
  body: (declaration [8:1-8:16] type: double
    names: (id [8:8-8:10] "pi")
    names: (id [8:12-8:16] "half"))
  body: (assign [9:1-9:12] name: "count"
    value: (integer [9:10-9:12] 42))
  body: (assign [10:1-10:13] name: "limit"
    value: (integer [10:10-10:13] 100))
  body: (assign [11:1-11:14] name: "ready"
    value: (bool [11:10-11:14] "true"))
  body: (assign [12:1-12:15] name: "valid"
    value: (bool [12:10-12:15] "false"))
  body: (assign [13:1-13:15] name: "name"
    value: (string [13:9-13:15] "'DAXO'"))
  body: (assign [14:1-14:27] name: "greeting"
    value: (string [14:13-14:27] "'hello, world'"))
  body: (assign [15:1-15:11] name: "pi"
    value: (float [15:7-15:11] "3.14"))
  body: (assign [16:1-16:12] name: "half"
    value: (float [16:9-16:12] "0.5"))
  body: (assign [17:1-17:13] name: "radius"
    value: (float [17:11-17:13] "2."))
  body: (assign [18:1-18:29] name: "area"
    value: (op [18:9-18:29] "*"
      left: (op [18:9-18:20] "*"
        left: (id [18:9-18:11] "pi")
        right: (id [18:14-18:20] "radius"))
      right: (id [18:23-18:29] "radius")))
  body: (if [19:1-21:4]
    condition: (op [19:4-19:18] "<="
      left: (id [19:4-19:9] "count")
      right: (id [19:13-19:18] "limit"))
    then: (write [20:3-20:17]
      value: (id [20:9-20:17] "greeting")))
  body: (if [22:1-26:4]
    condition: (op [22:4-22:27] "="
      left: (op [22:4-22:19] "*"
        left: (op [22:5-22:14] "+"
          left: (id [22:5-22:10] "count")
          right: (integer [22:13-22:14] 8))
        right: (integer [22:18-22:19] 2))
      right: (id [22:22-22:27] "limit"))
    then: (assign [23:3-23:16] name: "valid"
      value: (bool [23:12-23:16] "true"))
    else: (assign [25:3-25:17] name: "valid"
      value: (id [25:12-25:17] "ready")))
  body: (if [27:1-27:37]
    condition: (op [27:4-27:16] ">="
      left: (id [27:4-27:8] "area")
      right: (float [27:12-27:16] "12.0"))
    then: (write [27:22-27:33]
      value: (string [27:28-27:33] "'big'")))
  body: (read [28:1-28:10] name: "name")
  body: (write [29:1-29:11]
    value: (id [29:7-29:11] "name"))
  body: (write [30:1-30:33]
    value: (op [30:7-30:33] "*"
      left: (op [30:7-30:26] "/"
        left: (op [30:8-30:21] "-"
          left: (id [30:8-30:13] "limit")
          right: (id [30:16-30:21] "count"))
        right: (integer [30:25-30:26] 2))
      right: (id [30:29-30:33] "half"))))
