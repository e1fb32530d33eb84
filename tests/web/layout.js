'use strict';
// Where the game's buttons stand on its screen, in design units, read from the scene files as
// the game lays them out: START on each scene's start screen, CONTINUE on the victory menu.
const fs = require('node:fs');
const path = require('node:path');
const { REPO } = require('./driver/server');

const ASSETS = path.join(REPO, 'assets');

function readJson(file) {
  return JSON.parse(fs.readFileSync(path.join(ASSETS, file), 'utf8'));
}

// The object named `name`, with the sum of its and its ancestors' positions.
function findPlaced(object, name, at = [0, 0]) {
  const position = object.position || [0, 0, 0];
  const here = [at[0] + position[0], at[1] + position[1]];
  if (object.name === name) return { object, at: here };
  for (const child of object.children || []) {
    const found = findPlaced(child, name, here);
    if (found) return found;
  }
  return null;
}

// START of a scene's start screen (its canvas items are unanchored: they stay about the middle).
function startButton(scene) {
  for (const root of readJson(`scenes/${scene}.json`).objects || []) {
    const found = findPlaced(root, 'Start');
    if (found) return found.at;
  }
  throw new Error(`scenes/${scene}.json has no object named Start`);
}

// CONTINUE, where the finish menu puts it when it shows the victory menu.
function continueButton() {
  const template = readJson('templates/results/continue.json');
  const shown = template.components.find((component) => component.type === 'FINISH_MENU_OBJECT');
  return [shown.position[0], shown.position[1]];
}

module.exports = { startButton, continueButton };
