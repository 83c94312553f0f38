// The annotation editor: arrows, rectangles, mosaic blocks and text drawn
// over a capture, stored as a new capture or copied to the clipboard. The
// canvas has the capture's stored pixel size, so every shape lives in image
// pixels whatever size the canvas is shown at; pointer positions are mapped
// through the canvas box measured at each event.
//
// The picture is fetched from the stored-image URL, which is the pages' own
// origin: the canvas stays untainted, so it can be encoded as PNG.
//
// Without a pointer the canvas takes the keys: the first arrow key places a
// shape of the chosen tool, arrows move it, Shift+arrows move its end point,
// Enter adds it (the text tool asks for its text there). Each step is read out.
import { announce, api, imageUrl, translate } from '../shared/index.js';
import { holdFocus, releaseFocus } from './modal.js';
import { boxOf, isArrowKey, keyedPoint, keyedShape, startingShape } from './editor-keys.js';
import { NOTICE_MS } from './page.js';

const TOOLS = ['arrow', 'rect', 'mosaic', 'text'];
const DEFAULT_COLOUR = '#ff3b30';
const STROKE = 4;
const HEAD = 16;
const MOSAIC_BLOCK = 12;
const TEXT_FONT = 'bold 24px sans-serif';
const TEXT_HEIGHT = 24;
// One arrow key moves a keyed shape this many pixels of the canvas as shown.
const KEY_STEP_SHOWN = 10;
// Keys whose default scrolls the page, or that the viewer and the grid take to move.
const EDITOR_SCROLL_KEYS = new Set([
  ' ',
  'PageUp',
  'PageDown',
  'Home',
  'End',
  'ArrowUp',
  'ArrowDown',
  'ArrowLeft',
  'ArrowRight',
]);

// The open editor, or null. One at a time: opening removes any other.
let editor = null;

export function isEditorOpen() {
  return editor !== null;
}

/** True while the open editor holds shapes that neither Save nor Copy took away. */
export function hasUnsavedDrawing() {
  return editor !== null && editor.shapes.length > 0;
}

function button(key, className, onClick) {
  const b = document.createElement('button');
  b.type = 'button';
  b.className = className;
  b.dataset.i18n = key;
  b.textContent = translate(key);
  b.addEventListener('click', onClick);
  return b;
}

// Short notices of the editor: several may show at once, one over the other.
function notice(text) {
  let stack = document.getElementById('annotate-notices');
  if (!stack) {
    stack = document.createElement('div');
    stack.id = 'annotate-notices';
    stack.className = 'annotate-notices';
    stack.setAttribute('role', 'status');
    stack.setAttribute('aria-live', 'polite');
    document.body.append(stack);
  }
  const item = document.createElement('div');
  item.className = 'toast annotate-notice';
  item.textContent = String(text);
  stack.append(item);
  setTimeout(() => {
    item.remove();
    if (stack.childElementCount === 0) stack.remove();
  }, NOTICE_MS);
}

async function loadPicture(url) {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return await createImageBitmap(await response.blob());
  } catch {
    // Some pictures decode only through an image element. Asked for in CORS
    // mode, so that drawing it keeps the canvas exportable even where the
    // engine would count the picture as foreign.
    const picture = new Image();
    picture.crossOrigin = 'anonymous';
    picture.decoding = 'async';
    try {
      await new Promise((resolve, reject) => {
        picture.onload = resolve;
        picture.onerror = reject;
        picture.src = url;
      });
    } catch {
      throw new Error(translate('annotate.error.loadImage'));
    }
    return picture;
  }
}

function releasePicture(picture) {
  if (picture && typeof picture.close === 'function') picture.close();
}

function drawShape(ctx, shape) {
  ctx.save();
  if (shape.tool === 'caret') {
    // Where a text placed from the keyboard will start: a bar as tall as the text.
    ctx.fillStyle = shape.colour;
    ctx.fillRect(shape.x, shape.y, STROKE, TEXT_HEIGHT);
  } else if (shape.tool === 'text') {
    ctx.fillStyle = shape.colour;
    ctx.font = TEXT_FONT;
    ctx.textBaseline = 'top';
    ctx.fillText(shape.text, shape.x, shape.y);
  } else if (shape.tool === 'mosaic') {
    drawMosaic(ctx, shape);
  } else {
    ctx.strokeStyle = shape.colour;
    ctx.lineWidth = STROKE;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    const { x0, y0, x1, y1 } = shape;
    ctx.beginPath();
    if (shape.tool === 'rect') {
      ctx.rect(x0, y0, x1 - x0, y1 - y0);
    } else {
      const a = Math.atan2(y1 - y0, x1 - x0);
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      ctx.lineTo(x1 - HEAD * Math.cos(a - Math.PI / 6), y1 - HEAD * Math.sin(a - Math.PI / 6));
      ctx.moveTo(x1, y1);
      ctx.lineTo(x1 - HEAD * Math.cos(a + Math.PI / 6), y1 - HEAD * Math.sin(a + Math.PI / 6));
    }
    ctx.stroke();
  }
  ctx.restore();
}

// The region, as drawn so far in this redraw (so earlier shapes too), scaled
// down into a scratch canvas of one pixel per block and back up without
// smoothing: blocks of at most 12 x 12 image pixels.
export function mosaicGrid(w, h) {
  return { cols: Math.max(1, Math.ceil(w / MOSAIC_BLOCK)), rows: Math.max(1, Math.ceil(h / MOSAIC_BLOCK)) };
}

function drawMosaic(ctx, shape) {
  const x = Math.round(Math.min(shape.x0, shape.x1));
  const y = Math.round(Math.min(shape.y0, shape.y1));
  const w = Math.round(Math.abs(shape.x1 - shape.x0));
  const h = Math.round(Math.abs(shape.y1 - shape.y0));
  if (w === 0 || h === 0) return;
  const { cols, rows } = mosaicGrid(w, h);
  const scratch = document.createElement('canvas');
  scratch.width = cols;
  scratch.height = rows;
  scratch.getContext('2d').drawImage(ctx.canvas, x, y, w, h, 0, 0, cols, rows);
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(scratch, 0, 0, cols, rows, x, y, w, h);
}

function redraw(state) {
  if (!state.picture) return;
  const { ctx, canvas } = state;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.drawImage(state.picture, 0, 0, canvas.width, canvas.height);
  for (const shape of state.shapes) drawShape(ctx, shape);
  if (state.preview) drawShape(ctx, state.preview);
}

function canvasPoint(canvas, e) {
  const box = canvas.getBoundingClientRect();
  return {
    x: ((e.clientX - box.left) * canvas.width) / box.width,
    y: ((e.clientY - box.top) * canvas.height) / box.height,
  };
}

function dragShape(state, end) {
  return { tool: state.tool, x0: state.dragStart.x, y0: state.dragStart.y, x1: end.x, y1: end.y, colour: state.colour };
}

function encodePng(canvas) {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (blob) resolve(blob);
      else reject(new Error(translate('annotate.error.createPng')));
    }, 'image/png');
  });
}

async function pngBytes(canvas) {
  const blob = await encodePng(canvas);
  return Array.from(new Uint8Array(await blob.arrayBuffer()));
}

function isTyping(e) {
  return (
    e.target instanceof HTMLElement &&
    (e.target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName))
  );
}

// Ctrl+Z, in any keyboard layout that has a Z.
function isUndoKey(e) {
  return (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && String(e.key).toLowerCase() === 'z';
}

export function closeEditor() {
  const state = editor;
  if (!state) return;
  editor = null;
  state.closed = true;
  releasePicture(state.picture);
  state.picture = null;
  releaseFocus(state.layer);
  state.layer.remove();
  window.removeEventListener('keydown', state.onKey, true);
  if (state.returnFocus && state.returnFocus.isConnected) state.returnFocus.focus({ preventScroll: true });
}

export function openEditor(capture) {
  if (!capture) return;
  closeEditor();
  document.querySelectorAll('.annotate-layer').forEach((node) => node.remove());

  const layer = document.createElement('div');
  layer.className = 'annotate-layer';
  layer.tabIndex = -1;
  layer.setAttribute('role', 'dialog');
  layer.setAttribute('aria-modal', 'true');
  layer.dataset.i18nAria = 'annotate.dialog';
  layer.setAttribute('aria-label', translate('annotate.dialog'));

  const toolbar = document.createElement('div');
  toolbar.className = 'annotate-toolbar';
  const stage = document.createElement('div');
  stage.className = 'annotate-stage';
  const canvas = document.createElement('canvas');
  canvas.className = 'annotate-canvas';
  canvas.hidden = true;
  // The canvas is one Tab stop that takes the arrow keys; its hint is its
  // description, and shows while it has the keyboard.
  canvas.tabIndex = 0;
  canvas.setAttribute('role', 'application');
  canvas.dataset.i18nAria = 'annotate.canvas';
  canvas.setAttribute('aria-label', translate('annotate.canvas'));
  const keysHint = document.createElement('div');
  keysHint.id = 'annotate-keys';
  keysHint.className = 'annotate-keys';
  keysHint.dataset.i18n = 'annotate.keys';
  keysHint.textContent = translate('annotate.keys');
  canvas.setAttribute('aria-describedby', keysHint.id);
  const status = document.createElement('div');
  status.className = 'annotate-status';
  status.textContent = translate('annotate.loading');
  stage.append(canvas, keysHint, status);
  layer.append(toolbar, stage);

  const state = {
    capture,
    layer,
    canvas,
    ctx: canvas.getContext('2d'),
    picture: null,
    tool: 'arrow',
    colour: DEFAULT_COLOUR,
    shapes: [],
    dragStart: null,
    preview: null,
    // The shape the keyboard is placing ({x0, y0, x1, y1} in canvas pixels), or null.
    keyed: null,
    closed: false,
    toolButtons: new Map(),
    returnFocus: document.activeElement instanceof HTMLElement ? document.activeElement : null,
    onKey: null,
  };

  // The keyboard's shape, drawn as the tool in use would draw it; the text tool
  // shows where its text will start.
  const showKeyed = () => {
    const k = state.keyed;
    if (!k) state.preview = null;
    else if (state.tool === 'text') state.preview = { tool: 'caret', x: k.x0, y: k.y0, colour: state.colour };
    else state.preview = { tool: state.tool, ...k, colour: state.colour };
    redraw(state);
  };
  const dropKeyed = () => {
    if (!state.keyed) return false;
    state.keyed = null;
    showKeyed();
    return true;
  };
  const sayKeyed = () => {
    const k = state.keyed;
    const r = Math.round;
    if (state.tool === 'text') announce(translate('annotate.keyed.point', { x: r(k.x0), y: r(k.y0) }));
    else if (state.tool === 'arrow')
      announce(translate('annotate.keyed.arrow', { x0: r(k.x0), y0: r(k.y0), x1: r(k.x1), y1: r(k.y1) }));
    else announce(translate('annotate.keyed.box', boxOf(k)));
  };
  const toolName = (tool) => translate(`annotate.tool.${tool}`);

  const selectTool = (tool) => {
    state.tool = tool;
    for (const [name, b] of state.toolButtons) {
      b.classList.toggle('active', name === tool);
      b.setAttribute('aria-pressed', String(name === tool));
    }
    canvas.classList.toggle('text-tool', tool === 'text');
    if (state.keyed) showKeyed();
  };

  for (const tool of TOOLS) {
    const b = button(`annotate.tool.${tool}`, 'btn ghost annotate-tool', () => selectTool(tool));
    b.dataset.tool = tool;
    state.toolButtons.set(tool, b);
    toolbar.append(b);
  }

  // WebKitGTK leaves a colour input out of the Tab order, so the control the
  // user reaches (by Tab, mouse or assistive technology) is a button showing
  // the colour, which opens the input's chooser. The input stays rendered
  // under it, as its chooser opens only from a rendered input.
  const picker = document.createElement('span');
  picker.className = 'annotate-color-pick';
  const colour = document.createElement('input');
  colour.type = 'color';
  colour.className = 'annotate-color';
  colour.value = DEFAULT_COLOUR;
  colour.tabIndex = -1;
  colour.setAttribute('aria-hidden', 'true');
  const swatch = document.createElement('button');
  swatch.type = 'button';
  swatch.className = 'annotate-color-button';
  swatch.style.setProperty('--swatch', DEFAULT_COLOUR);
  for (const el of [colour, swatch]) {
    el.dataset.i18nTitle = 'annotate.color';
    el.dataset.i18nAria = 'annotate.colorAria';
    el.title = translate('annotate.color');
    el.setAttribute('aria-label', translate('annotate.colorAria'));
  }
  swatch.addEventListener('click', () => colour.click());
  colour.addEventListener('input', () => {
    state.colour = colour.value;
    swatch.style.setProperty('--swatch', colour.value);
    if (state.keyed) showKeyed();
  });
  picker.append(colour, swatch);
  toolbar.append(picker);

  const undo = () => {
    if (state.shapes.length === 0) {
      announce(translate('annotate.nothingToUndo'));
      return;
    }
    const shape = state.shapes.pop();
    redraw(state);
    announce(translate('annotate.removed', { shape: toolName(shape.tool) }));
  };
  toolbar.append(button('annotate.undo', 'btn ghost annotate-undo', undo));

  // Save and Copy take the PNG of the canvas as drawn at the press; only the
  // pressed button waits, drawing goes on meanwhile.
  const runAction = (b, labelKey, send) => async () => {
    if (!state.picture || b.disabled) return;
    b.disabled = true;
    try {
      const png = await pngBytes(canvas);
      await send(png);
    } catch (err) {
      if (!state.closed)
        notice(translate('annotate.actionFailed', { action: translate(labelKey), error: String(err) }));
    } finally {
      b.disabled = false;
    }
  };

  const save = button('common.save', 'btn annotate-save', null);
  save.addEventListener(
    'click',
    runAction(save, 'common.save', async (png) => {
      const title = capture.window_title ?? null;
      await api.saveAnnotated(png, title);
      if (editor === state) closeEditor();
      window.dispatchEvent(new Event('velmora:annotated'));
    }),
  );
  const copy = button('common.copy', 'btn ghost annotate-copy', null);
  copy.addEventListener(
    'click',
    runAction(copy, 'common.copy', async (png) => {
      await api.copyPng(png);
      if (!state.closed) notice(translate('annotate.copied'));
    }),
  );
  toolbar.append(save, copy, button('common.close', 'btn ghost annotate-close', closeEditor));

  canvas.addEventListener('pointerdown', (e) => {
    if (!state.picture) return;
    // The pointer takes over from the keyboard: its shape goes.
    dropKeyed();
    const at = canvasPoint(canvas, e);
    if (state.tool === 'text') {
      e.preventDefault();
      const text = window.prompt(translate('annotate.promptText'));
      if (text == null || text === '' || state.closed) return;
      state.shapes.push({ tool: 'text', x: at.x, y: at.y, text, colour: state.colour });
      redraw(state);
      return;
    }
    state.dragStart = at;
    state.preview = null;
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!state.dragStart || state.tool === 'text') return;
    state.preview = dragShape(state, canvasPoint(canvas, e));
    redraw(state);
  });
  canvas.addEventListener('pointerup', (e) => {
    if (!state.dragStart || state.tool === 'text') return;
    state.shapes.push(dragShape(state, canvasPoint(canvas, e)));
    state.dragStart = null;
    state.preview = null;
    redraw(state);
  });
  canvas.addEventListener('pointercancel', () => {
    state.dragStart = null;
    state.preview = null;
    redraw(state);
  });

  // One arrow key moves a keyed shape as far on the canvas as 10 pixels of the
  // canvas as shown (a shown pixel is several of a large capture).
  const keyStep = () => {
    const shown = canvas.getBoundingClientRect().width;
    return shown > 0 ? Math.max(1, Math.round((KEY_STEP_SHOWN * canvas.width) / shown)) : KEY_STEP_SHOWN;
  };
  const addKeyed = () => {
    const k = state.keyed;
    const tool = state.tool;
    if (tool === 'text') {
      const text = window.prompt(translate('annotate.promptText'));
      // A cancelled or empty answer keeps the place, for another try.
      if (text == null || text === '' || state.closed || state.keyed !== k) return;
      state.shapes.push({ tool: 'text', x: k.x0, y: k.y0, text, colour: state.colour });
    } else {
      state.shapes.push({ tool, ...k, colour: state.colour });
    }
    state.keyed = null;
    showKeyed();
    announce(translate('annotate.added', { shape: toolName(tool) }));
  };
  // The keys of the canvas; true when the key was one of them.
  const canvasKey = (e) => {
    if (!state.picture || e.altKey || e.ctrlKey || e.metaKey) return false;
    if (e.key === 'Enter' && state.keyed) {
      addKeyed();
      return true;
    }
    if (!isArrowKey(e.key) && e.key !== 'Enter') return false;
    const [w, h] = [canvas.width, canvas.height];
    if (!state.keyed) state.keyed = startingShape(w, h);
    else if (state.tool === 'text') state.keyed = keyedPoint(state.keyed, e.key, w, h, keyStep());
    else state.keyed = keyedShape(state.keyed, e.key, e.shiftKey, w, h, keyStep());
    showKeyed();
    sayKeyed();
    return true;
  };

  // Escape belongs to the editor alone: seen first (capture phase on the
  // window) and kept from every other handler, so the viewer underneath
  // stays open. With a shape placed from the keyboard it takes that shape
  // away first.
  state.onKey = (e) => {
    if (e.target === canvas && canvasKey(e)) {
      e.preventDefault();
      e.stopImmediatePropagation();
      return;
    }
    if (isUndoKey(e) && !isTyping(e)) {
      e.preventDefault();
      e.stopImmediatePropagation();
      undo();
      return;
    }
    if (e.key !== 'Escape') {
      // No key of the editor scrolls or steps the viewer and the grid behind it.
      const typing = isTyping(e);
      const pressing =
        (e.key === ' ' || e.key === 'Enter') && e.target instanceof Element && e.target.closest('button');
      if (!typing && !pressing && EDITOR_SCROLL_KEYS.has(e.key)) e.preventDefault();
      if (!(e.target instanceof Node && layer.contains(e.target)) || EDITOR_SCROLL_KEYS.has(e.key))
        e.stopImmediatePropagation();
      return;
    }
    e.preventDefault();
    e.stopImmediatePropagation();
    if (dropKeyed()) announce(translate('annotate.dropped'));
    else closeEditor();
  };
  window.addEventListener('keydown', state.onKey, true);

  document.body.append(layer);
  editor = state;
  selectTool('arrow');
  holdFocus(layer);
  layer.focus({ preventScroll: true });

  loadPicture(imageUrl(capture)).then(
    (picture) => {
      if (state.closed) {
        releasePicture(picture);
        return;
      }
      state.picture = picture;
      canvas.width = Number(capture.width);
      canvas.height = Number(capture.height);
      status.remove();
      canvas.hidden = false;
      redraw(state);
    },
    (err) => {
      if (state.closed) return;
      status.textContent = translate('annotate.loadFailed', { error: String(err) });
    },
  );
}
