'use strict';
// The shown document's chapters and scenes: the functions above read from
// its record (`docValues`) and the detection setting.

const HEADING_MAPPING_DEFAULT = Object.freeze({ detect: 'auto', chapter: 'level1', scene: 'level2', sceneCustomMarker: '' });
// The detection setting as last read from the local area (the settings drawer sets it).
let birdsEyeMapping = HEADING_MAPPING_DEFAULT;
// Each chapter segment's scenes, made in the same sweep as the segments.
let birdsEyeScenesOf = new WeakMap();

function shownMarkers() {
  const record = typeof docValues === 'object' && docValues ? docValues : {};
  return Array.isArray(record.chapterMarkers) ? record.chapterMarkers : [];
}

function sceneHow() {
  const m = birdsEyeMapping || HEADING_MAPPING_DEFAULT;
  const custom = m.scene === 'custom' && typeof m.sceneCustomMarker === 'string' ? m.sceneCustomMarker.trim() : '';
  const record = typeof docValues === 'object' && docValues ? docValues : {};
  return { custom, openLabel: typeof record.openChapterLabel === 'string' ? record.openChapterLabel : '' };
}

// The shown document's chapter segments for the current total.
function buildChapterSegments(total) {
  const markers = shownMarkers();
  const segments = chapterSegmentsOf(markers, total);
  const scenes = sceneSegmentsOfAll(segments, markers, sceneHow());
  birdsEyeScenesOf = new WeakMap();
  segments.forEach((seg, i) => birdsEyeScenesOf.set(seg, scenes[i]));
  return segments;
}

// A chapter segment's scenes, from the document's markers unless others are given.
function buildSceneSubSegments(chapter, markers) {
  if (markers === undefined && birdsEyeScenesOf.has(chapter)) return birdsEyeScenesOf.get(chapter);
  return sceneSegmentsOf(chapter, markers === undefined ? shownMarkers() : markers, sceneHow());
}
