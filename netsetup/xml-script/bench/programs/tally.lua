-- The tally program in Lua.
return function(count)
  local x, small, total, odd, big, bytes = 12345, 0, 0, 0, 0, 0
  for i = 0, count - 1 do
    x = x * 48271 % 2147483647
    local size = x & 1023
    local kind = (x >> 10) & 7
    if kind == 0 then
      small = small + size
    elseif kind < 3 then
      total = total + (size << 3)
    elseif kind == 5 then
      odd = odd + x % 7
    else
      big = big + ((size * x) >> 4)
    end
    bytes = bytes + size
  end
  return small + total + odd + big + bytes
end
