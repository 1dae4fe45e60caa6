'use strict';
// When the story notebook's cards redraw: after each recompute of the cards,
// on the Plan tab, once the checks have read the text, and when another
// document comes in. Each card redraws only when what it shows changed.

// A card's body drawn afresh with the control the writer was on (a select
// stepped through from the keyboard changes at each step) focused again.
function notebookReplace(body, children) {
  const active = document.activeElement;
  const key = active && body.contains(active) && active.dataset ? active.dataset.focus : undefined;
  body.replaceChildren(...children);
  if (key === undefined) return;
  const again = [...body.querySelectorAll('[data-focus]')].find((el) => el.dataset.focus === key);
  if (again) again.focus({ preventScroll: true });
}

// A folded section: a button that opens and shuts it over its body, which
// sections are open kept in `open` across redraws; with `fill`, the body is
// made the first time it opens (a long list of folded rows stays cheap to
// draw). {el, head, body}
function notebookFold(className, id, open, fill) {
  const el = document.createElement('div');
  el.className = `nb-fold ${className}`;
  el.dataset.fold = id;
  const head = document.createElement('button');
  head.type = 'button';
  head.className = 'nb-fold-head';
  head.dataset.focus = `fold:${id}`;
  const mark = document.createElement('span');
  mark.className = 'fold-mark';
  mark.setAttribute('aria-hidden', 'true');
  head.appendChild(mark);
  const body = document.createElement('div');
  body.className = 'nb-fold-body';
  let filled = typeof fill !== 'function';
  const shut = (closed) => {
    if (!closed && !filled) {
      filled = true;
      fill(body);
    }
    body.hidden = closed;
    head.setAttribute('aria-expanded', String(!closed));
    if (closed) open.delete(id);
    else open.add(id);
  };
  shut(!open.has(id));
  head.addEventListener('click', () => shut(!body.hidden));
  el.append(head, body);
  return { el, head, body };
}

function notebookCardsRedraw() {
  if (onPlanTab) {
    renderStructure();
    renderGlossary();
    return;
  }
  drawNotesCard();
  if (currentMode === 'edit') renderPlaces();
}

async function notebookCardsStart() {
  const draw = docLoadHooks.draw;
  docLoadHooks.draw = () => {
    draw();
    notebookCardsRedraw();
  };
  placesCardStart();
  await notesCardStart();
  renderStructure();
}
