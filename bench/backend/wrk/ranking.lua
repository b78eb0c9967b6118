-- Random ranking pages of course 0001 asked by random players, as the ranking screens ask for them.
-- Set RECORDS (default 1000000) to the number of records the database holds; PAGES limits the pages asked
-- for to the first ones (the busiest on a real server), all of them by default.
local records = tonumber(os.getenv("RECORDS") or "1000000")
local pages = tonumber(os.getenv("PAGES") or math.floor(records / 50))
local key = os.getenv("MOWRACE_API_KEY") or "mowracelocal7k2q9x4vd"

wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

function setup(thread)
  thread:set("seed", math.random(1, 1000000))
end

function init(args)
  math.randomseed(seed)
end

function request()
  local body = "api=" .. key .. "&user_id=" .. math.random(1, records) .. "&track_id=0001&page=" ..
               math.random(0, pages - 1)
  return wrk.format(nil, "/api/select_ranking.json.php", nil, body)
end
