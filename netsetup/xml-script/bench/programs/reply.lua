-- The reply program in Lua: the same records, the long text gathered in a table as Lua builds one.
local function element(name, value) return "<" .. name .. ">" .. value .. "</" .. name .. ">" end
local function hex32(v) return string.format("%08X", v) end
local function tohex(s) return string.format(string.rep("%02X", #s), s:byte(1, -1)) end
return function(count)
  local t = {"<?xml version='1.0'?><reply>"}
  local serial = 1 << 40
  for i = 0, count - 1 do
    serial = serial + 7919
    local octets = (serial * 3) >> 2
    local flags = ((i % 16) << 4) | (i % 3)
    local name = "port" .. i
    t[#t + 1] = "<record index='" .. i .. "' serial='" .. serial .. "'>" .. element("octets", octets)
      .. element("flags", hex32(flags)) .. element("name", tohex(name))
      .. element("short", name:sub(1, 4)) .. "</record>"
  end
  t[#t + 1] = "</reply>"
  return #table.concat(t)
end
