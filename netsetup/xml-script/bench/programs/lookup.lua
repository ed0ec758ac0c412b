-- The lookup program in Lua: the same table, the same binary search through the same chain of calls.
local function pad(v) local s = "00000" .. v return s:sub(#s - 4) end
local function compare(a, b) if a == b then return 0 elseif a < b then return -1 else return 1 end end
local function keyAt(tab, i) return tab:sub(i * 16 + 1, i * 16 + 6) end
local function valueAt(tab, i) return tab:sub(i * 16 + 8, i * 16 + 16) end
local function find(tab, key, n)
  local lo, hi = 0, n - 1
  while lo <= hi do
    local mid = (lo + hi) >> 1
    local c = compare(keyAt(tab, mid), key)
    if c == 0 then return mid end
    if c < 0 then lo = mid + 1 else hi = mid - 1 end
  end
  return -1
end
local function lookup(tab, key, n)
  local at = find(tab, key, n)
  if at < 0 then return "" end
  return valueAt(tab, at)
end
return function(entries, lookups)
  local parts = {}
  for i = 0, entries - 1 do parts[#parts + 1] = "k" .. pad(i * 3) .. ":v" .. pad(i * 7) .. "..." end
  local tab = table.concat(parts)
  local range = entries * 3
  local total = 0
  for i = 0, lookups - 1 do
    local key = "k" .. pad(i * 5 % range)
    local value = lookup(tab, key, entries)
    total = total + #value
  end
  return total
end
