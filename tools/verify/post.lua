-- wrk: the game's form post (an adult, the shipped game code).
wrk.method = "POST"
wrk.body = "name=%E5%BC%A0%E4%B8%89&idCard=110101199003071233&game=fenni"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
