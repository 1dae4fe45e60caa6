'use strict';
// What the document bar's buttons do.

const shimBarActions = {
  choose(path) {
    shimInvoke('set_active_document', { path }).catch((e) => {
      shimShowError(e);
      shimRenderBar(); // the picker goes back to the document shown
    });
  },
  open: () => shimDoc && shimBarCommand('open_document', { path: shimDoc.path }),
  remove: () => shimDoc && shimBarCommand('remove_document', { path: shimDoc.path }),
  // The button follows the window's state, which comes back as an event.
  onTop: () => shimBarCommand('set_keep_on_top', { on: !shimKeepOnTop }),
  toggleAdd: shimToggleAddPanel,
  chooseFile() {
    shimCloseAddPanel();
    shimBarCommand('add_document');
  },
  trackSuggestion(path) {
    shimCloseAddPanel();
    shimBarCommand('track_document', { path });
  },
  openSuggestion(path) {
    shimCloseAddPanel();
    shimBarCommand('open_document', { path });
  },
  askNewDocuments(on) {
    shimAskNew = on;
    shimBarCommand('set_ask_new_documents', { on });
  },
  openFilesSettings: () => shimBarCommand('open_files_settings'),
  async trackNew() {
    const asked = shimAsking.shift();
    shimRenderBar();
    if (!asked) return;
    let stored;
    try {
      stored = await shimInvoke('track_document', { path: asked.path });
      await shimLoadDocuments();
    } catch (e) {
      shimShowError(e);
      return;
    }
    // The list's own path and kind make the document's key.
    const tracked = shimDocs.find((d) => d.path === stored);
    if (tracked) await shimOfferManuscript(tracked);
  },
  notNow() {
    shimAsking.shift();
    shimRenderBar();
  },
  neverAsk() {
    shimAsking = [];
    shimAskNew = false;
    shimRenderBar();
    shimBarCommand('set_ask_new_documents', { on: false });
  },
  offerPick(id) {
    if (!shimMsOffer) return;
    shimMsOffer.picked = id;
    shimRenderBar();
  },
  offerName(text) {
    if (shimMsOffer) shimMsOffer.name = text;
  },
  addToManuscript: () => shimAddToManuscript().catch(shimShowError),
  noThanks() {
    shimMsOffer = null;
    shimRenderBar();
  },
  restartToUpdate: () => shimBarCommand('restart_to_update'),
  dismissUpdateNote() {
    shimUpdateNote = null;
    shimRenderBar();
  },
  moveApp() {
    shimMovingApp = true;
    shimRenderBar();
    // On success the program quits and opens again from Applications.
    shimInvoke('move_to_applications').catch((e) => {
      shimMovingApp = false;
      shimShowError(e);
    });
  },
  moveLater() {
    shimMoveOffer = null;
    shimRenderBar();
  },
  moveNever() {
    shimMoveOffer = null;
    shimRenderBar();
    shimBarCommand('set_ask_move', { on: false });
  },
  setupPick(editor) {
    shimTrackFeature('setup_pick', editor.app);
    // Where the program controls no editor there is nothing to allow.
    if (!SHIM_CONTROLS_EDITORS) return shimSetupEnd(true);
    shimSetup = { step: 'allow', app: editor.app, ask: editor.ask, said: null };
    shimRenderBar();
  },
  setupElsewhere() {
    shimTrackFeature('setup_pick', 'Elsewhere');
    shimSetupEnd(true);
  },
  setupNotNow() {
    shimTrackFeature('setup_skip', 'pick');
    shimSetupEnd(false);
  },
  setupLater() {
    shimTrackFeature('setup_skip', 'allow');
    shimSetupEnd(true);
  },
  setupAskWord: shimSetupAskWord,
  setupAskAccessibility: shimSetupAskAccessibility,
  setupCheckAccessibility: shimSetupCheckAccessibility,
};
