'use strict';
// The Edit tab's ticks: how much of the book each pass has been through.

// A share of the book as the Edit tab writes it: "0%", "under 0.1%", one
// decimal under 10, else whole.
function pctText(n) {
  if (!(typeof n === 'number' && n > 0)) return '0%';
  if (n < 0.1) return 'under 0.1%';
  return (n < 10 ? n.toFixed(1) : String(Math.round(n))) + '%';
}
