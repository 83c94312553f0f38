// Small DOM builders for page scripts. Data always goes in as text
// (textContent, attribute values), never as markup.

// el('button', {class: 'btn', type: 'button', text: label, onclick: fn}, [children])
// attrs: "class", "text" (the text content), "dataset" (object), functions
// under "on<event>" become listeners, other values become attributes (true:
// empty attribute; false, null and undefined: left out). Children are nodes
// or texts (texts become text nodes); null and false children are skipped.
export function el(tag, attrs = {}, children = []) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs ?? {})) {
    if (value === undefined || value === null || value === false) continue;
    if (name === 'text') node.textContent = String(value);
    else if (name === 'class') node.className = Array.isArray(value) ? value.filter(Boolean).join(' ') : String(value);
    else if (name === 'dataset') Object.assign(node.dataset, value);
    else if (name.startsWith('on') && typeof value === 'function') node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value === true ? '' : String(value));
  }
  append(node, children);
  return node;
}

// Appends nodes or texts (as text nodes) to `parent`.
export function append(parent, children) {
  for (const child of [].concat(children ?? [])) {
    if (child === null || child === undefined || child === false) continue;
    parent.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return parent;
}

// Removes every child of `node`.
export function clear(node) {
  node.replaceChildren();
  return node;
}
