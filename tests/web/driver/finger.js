'use strict';
// One finger that steers the hero as a player does: the hero follows how far the finger slides,
// not where it is, so the finger goes down low on the screen, slides sideways, and is lifted and
// put down again near the middle when it comes close to an edge. It sees where the hero is from
// the trace (watch=NAME) and runs the game a few frames between two slides.

class SteeringFinger {
  constructor(game, object, { framesPerSlide = 2, maxSlide = 40 } = {}) {
    this.game = game;
    this.object = object;
    this.framesPerSlide = framesPerSlide;
    this.maxSlide = maxSlide; // CSS pixels in one slide: a quick flick, not a jump
    this.down = null;
    this.unitsPerPixel = null;
  }

  async press() {
    const box = await this.game.canvas();
    this.box = box;
    this.down = { x: box.left + box.width / 2, y: box.top + box.height * 0.8 };
    await this.game.page.touchStart(this.down.x, this.down.y);
    // The press's first tick only marks where the finger is: it moves nothing.
    await this.game.frames(2);
  }

  async lift() {
    if (!this.down) return;
    this.down = null;
    await this.game.page.touchEnd();
    await this.game.frames(1);
  }

  async slide(pixels) {
    const margin = this.box.width * 0.1;
    const x = this.down.x + pixels;
    if (x < this.box.left + margin || x > this.box.left + this.box.width - margin) {
      await this.lift();
      await this.press();
      return this.slide(pixels);
    }
    this.down.x = x;
    await this.game.page.touchMove(this.down.x, this.down.y);
    await this.game.frames(this.framesPerSlide);
  }

  heroX() {
    return this.game.position(this.object)[0];
  }

  // Slides the finger one way and back again and measures how far the hero went each time:
  // the side travel of one CSS pixel, which depends on the screen's pixel ratio.
  async calibrate(pixels = 30) {
    if (!this.down) await this.press();
    const before = this.heroX();
    await this.slide(pixels);
    await this.game.frames(2);
    const there = this.heroX();
    await this.slide(-pixels);
    await this.game.frames(2);
    const back = this.heroX();
    this.unitsPerPixel = (there - before) / pixels;
    return { before, there, back, unitsPerPixel: this.unitsPerPixel };
  }

  // Follows a path of { z, x } points (the hero's x where he stands at z), looking `lead` units
  // ahead, until done(lines) holds or maxFrames have run; every slide is fed by the hero's last
  // position. onFrame(frame) is called after each slide, for pictures along the way.
  async follow(path, { done, maxFrames, lead = 0.5, limit = 4, onFrame = async () => {} }) {
    if (!this.unitsPerPixel) throw new Error('calibrate the finger before it follows a path');
    let seen = this.game.lines.length;
    let frames = 0;
    const ended = () => {
      const fresh = this.game.lines.slice(seen);
      seen = this.game.lines.length;
      return fresh.some(done);
    };
    while (!ended()) {
      if (frames >= maxFrames) throw new Error(`the level did not end within ${maxFrames} frames`);
      const [x, , z] = this.game.position(this.object);
      const aim = Math.max(-limit, Math.min(limit, pathX(path, z + lead)));
      const pixels = (0.8 * (aim - x)) / this.unitsPerPixel;
      const slide = Math.max(-this.maxSlide, Math.min(this.maxSlide, pixels));
      if (Math.abs(slide) >= 0.5) {
        await this.slide(slide);
      } else {
        await this.game.frames(this.framesPerSlide);
      }
      frames += this.framesPerSlide;
      await onFrame(frames);
    }
    await this.lift();
  }
}

// The path's x at z, straight between its points; its ends hold beyond them.
function pathX(path, z) {
  if (z <= path[0].z) return path[0].x;
  for (let i = 1; i < path.length; i++) {
    if (z <= path[i].z) {
      const a = path[i - 1];
      const b = path[i];
      return b.z === a.z ? b.x : a.x + ((b.x - a.x) * (z - a.z)) / (b.z - a.z);
    }
  }
  return path[path.length - 1].x;
}

module.exports = { SteeringFinger, pathX };
