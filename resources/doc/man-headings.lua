-- SPDX-FileCopyrightText: 2026 The Tallywise developers
-- SPDX-License-Identifier: GPL-3.0-or-later
-- Manual pages write their section headings in capitals; the shared sections do not.
function Header(el)
  return pandoc.walk_block(el, {
    Str = function(s) return pandoc.Str(pandoc.text.upper(s.text)) end
  })
end

-- The shared "See also" names every page; a page does not refer to itself there.
function Pandoc(doc)
  local me = pandoc.utils.stringify(doc.meta.title or ''):lower()
  local in_see_also = false
  for i, block in ipairs(doc.blocks) do
    if block.t == 'Header' then
      in_see_also = pandoc.utils.stringify(block):lower() == 'see also'
    elseif in_see_also and block.t == 'Para' then
      local refs = pandoc.List()
      for name, section in pandoc.utils.stringify(block):gmatch('([%w%.%-_]+)%((%w+)%)') do
        if name:lower() ~= me then
          if #refs > 0 then refs:extend({ pandoc.Str(','), pandoc.Space() }) end
          refs:extend({ pandoc.Strong({ pandoc.Str(name) }), pandoc.Str('(' .. section .. ')') })
        end
      end
      doc.blocks[i] = pandoc.Para(refs)
    end
  end
  return doc
end
