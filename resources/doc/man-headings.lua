-- Manual pages write their section headings in capitals; the shared sections do not.
function Header(el)
  return pandoc.walk_block(el, {
    Str = function(s) return pandoc.Str(pandoc.text.upper(s.text)) end
  })
end
