'use strict';
// The sentence under the marks when they cannot be shown, from the editor
// side's word. On Linux the desktop's own switches replace the Mac's
// settings panes, which do not exist there.

function editorMarksWhy(why, name, platform) {
  const editor = typeof name === 'string' && name !== '' ? name : 'your editor';
  if (platform === 'linux') {
    switch (why) {
      case 'accessibility':
        return `Turn on your desktop’s accessibility support, then close and reopen ${editor} to see them marked.`;
      case 'screen-recording':
        return `Quillbrook can’t read ${editor}’s window on this desktop: marks over it need an X11 session.`;
      case 'x11':
        return `Marks over ${editor} need an X11 desktop session; the finding bar still steps through them.`;
      default:
        break;
    }
  }
  switch (why) {
    case 'accessibility':
      return `Allow Quillbrook under System Settings → Privacy & Security → Accessibility to see them marked in ${editor}.`;
    case 'not-running':
    case 'not-open':
      return `Open your document in ${editor} to see them marked there.`;
    case 'view':
      if (editor === 'Word') return 'Switch Word to Print Layout (View → Print Layout) to see them marked.';
      if (editor === 'Scrivener') return 'Show the text in Scrivener’s editor, not the corkboard or outline, to see them marked.';
      return `Show your document in ${editor} to see them marked.`;
    case 'asleep':
      return `${editor} isn’t answering yet: click in its window, then try again.`;
    case 'none':
      return `Not found in ${editor} as Quillbrook read it: save in ${editor}, then Scan again.`;
    case 'file':
      return 'Your document changed: Scan again.';
    case 'screen-recording':
      return `Allow Quillbrook under System Settings → Privacy & Security → Screen & System Audio Recording to see them marked in ${editor}.`;
    default:
      return `Couldn’t mark them in ${editor} (${why}).`;
  }
}
