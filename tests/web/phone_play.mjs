// Plays the browser build as a phone player would: serves the built folder on 127.0.0.1, opens it in
// headless Chromium in an 844x390 touch viewport, and with touches alone goes from the first launch
// through the privacy policy, the consent pop-up, the tutorial and the shop to a won level 1 (both
// thumbs on the swim buttons, swipes at the hints). Then it reloads the page and finds the coins and
// the unlock kept, and compares its pictures of the main menu and the race with the desktop's.
//
// Usage: node phone_play.mjs WEB_FOLDER DESKTOP_SHOTS_FOLDER OUT_FOLDER
// The page tells where its buttons are (Module.finwhirlGame, see app/web/page_probe.h); every press
// is a touch at that place.
import { createServer } from "node:http";
import { readFile, mkdir } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { chromium } from "playwright-core";

const [webFolder, desktopShots, outFolder] = process.argv.slice(2);
if (!webFolder || !desktopShots || !outFolder) {
  console.error("usage: node phone_play.mjs WEB_FOLDER DESKTOP_SHOTS_FOLDER OUT_FOLDER");
  process.exit(2);
}
const kViewport = { width: 844, height: 390 };
const kPlayDeadline = 300_000;   // ms of real time for launch to a won level 1
const kTapInterval = 120;        // ms between two swim taps, as the desktop's bot taps
const kPictureTolerance = 0.12;  // mean difference of the pictures, 0 (same) to 1

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };

function serve(folder) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, path.normalize(name === "/" ? "/index.html" : name));
    if (!file.startsWith(path.resolve(folder))) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

const steps = [];
function step(text) {
  const line = `${(performance.now() / 1000).toFixed(1)} s: ${text}`;
  steps.push(line);
  console.log(line);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A finger on the middle of a rectangle of the page.
const fingerOn = (rect, id) => ({ x: rect.x + rect.width / 2, y: rect.y + rect.height / 2, id });

class Phone {
  constructor(page, cdp) { this.page = page; this.cdp = cdp; this.onGlass = []; }

  look() {
    return this.page.evaluate(() => Module.finwhirlGame
      ? JSON.parse(Module.ccall("finwhirl_describe_page", "string", ["number"], [Module.finwhirlGame]))
      : null);
  }

  setting(key) {
    return this.page.evaluate((k) => Module.ccall("finwhirl_setting", "number", ["number", "string"],
                                                  [Module.finwhirlGame, k]), key);
  }

  // The mean time between the page's animation frames: what a frame costs in all, drawing included,
  // once that is more than the display's refresh.
  frameInterval() {
    return this.page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const next = () => (++frames === 61 ? resolve((performance.now() - start) / 60) : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }));
  }

  frameMilliseconds() {
    return this.page.evaluate(() => Module.ccall("finwhirl_frame_milliseconds", "number", ["number"], [Module.finwhirlGame]));
  }

  // The fingers on the glass from now on: those not listed any more are lifted (a touchEnd naming
  // them), new ones come down (a touchStart naming every finger down), the others move.
  async touches(points) {
    const ids = new Set(points.map((point) => point.id));
    const lifted = this.onGlass.filter((point) => !ids.has(point.id));
    if (lifted.length > 0) await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: lifted });
    const known = new Set(this.onGlass.map((point) => point.id));
    if (points.some((point) => !known.has(point.id))) {
      await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    } else if (points.length > 0) {
      await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: points });
    }
    this.onGlass = points;
  }

  async tap(rect, id = 0) {
    await this.touches([fingerOn(rect, id)]);
    await sleep(50);
    await this.touches([]);
  }

  // A finger drawn up or down the page at a point clear of the buttons.
  async swipe(up, clear) {
    const from = { x: clear.x, y: up ? clear.y + 70 : clear.y - 70, id: 5 };
    const held = this.onGlass;
    await this.touches([...held, from]);
    for (let i = 1; i <= 6; ++i) {
      await sleep(16);
      await this.touches([...held, { ...from, y: from.y + (up ? -1 : 1) * 23 * i }]);
    }
    await this.touches(held);
  }
}

function buttonFor(look, component, operation, argument) {
  return look.buttons.find((button) => button.onClick.some((binding) =>
    binding.component === component && binding.operation === operation &&
    (argument === undefined || JSON.stringify(binding.arguments) === JSON.stringify([argument]))));
}

// What a player presses next, in order of preference, outside a race.
const kMenuPresses = [
  ["PrivacyPolicy", "AcceptPolicy", "accepts the privacy policy"],
  ["UserConsentSeting", "SetYesConsent", "gives advertising consent"],
  ["Tutorials", "tutorialOk", "turns the tutorial page"],
  ["mainmenu", "PlayLevel", "plays from the main menu"],
  ["gameplay", "playerCostume", "plays with the shark from the shop"],
  ["CLManager", "setLevel", "picks level 1", 0],
  ["InteractionGameManager", "startok", "closes the start pop-up"],
  ["InteractionGameManager", "later", "answers the rate-us pop-up: later"],
  ["InteractionGameManager", "skipno", "declines the skip offer"],
  ["InteractionGameManager", "Restart", "restarts the lost race"],
];

async function playToAWin(phone, shots) {
  const deadline = performance.now() + kPlayDeadline;
  let won = false;
  let lastSwipe = "";
  let rightNext = true;
  let taps = 0;
  let nextTapAt = 0;
  let raced = false;
  let menuShot = false;
  while (performance.now() < deadline) {
    const look = await phone.look();
    if (!look) { await sleep(200); continue; }
    if (look.adClose) { step("closes the ad"); await phone.tap(look.adClose); await sleep(400); continue; }
    const right = buttonFor(look, "HUDEventListener", "OnRightTap");
    const left = buttonFor(look, "HUDEventListener", "OnLeftTap");
    if (right && left && look.timeScale > 0) {
      if (!raced) { step("races: both thumbs on the swim buttons"); raced = true; await phone.frameMilliseconds(); }
      if (look.swipe && look.swipe !== lastSwipe) {
        step(`swipes ${look.swipe}`);
        await phone.swipe(look.swipe === "up", { x: left.x + left.width + 60, y: kViewport.height / 2 });
      }
      lastSwipe = look.swipe;
      {
        // Alternate thumbs; now and then the resting thumb is still on its button as the other taps,
        // two fingers on the glass at once.
        const [tapped, resting] = rightNext ? [right, left] : [left, right];
        if (++taps % 8 === 0) {
          await phone.touches([fingerOn(resting, 2)]);
          await phone.touches([fingerOn(resting, 2), fingerOn(tapped, 1)]);
          await sleep(30);
          await phone.touches([]);
        } else {
          await phone.tap(tapped, 1);
        }
        rightNext = !rightNext;
        if (!shots.race && taps > 40) {
          shots.race = true;
          await phone.page.screenshot({ path: path.join(outFolder, "web_race.png") });
          step(`a race frame costs ${(await phone.frameMilliseconds()).toFixed(2)} ms of the page's time to step and draw (mean over its first 40 taps)`);
          step(`race frames come every ${(await phone.frameInterval()).toFixed(1)} ms (mean of 60, drawing included)`);
        }
      }
      // Taps keep their rhythm, whatever looking at the page took.
      const now = performance.now();
      nextTapAt = Math.max(nextTapAt + kTapInterval, now);
      await sleep(nextTapAt - now);
      continue;
    }
    const next = buttonFor(look, "InteractionGameManager", "Next");
    if (next) { step("wins level 1 and takes Next"); await phone.tap(next); won = true; await sleep(1500); continue; }
    if (won && buttonFor(look, "CLManager", "setLevel", 1)) { step("is back at the level select with level 2 open"); return true; }
    if (!right && phone.onGlass.length > 0) await phone.touches([]);
    if (!menuShot && buttonFor(look, "mainmenu", "PlayLevel") && !buttonFor(look, "Tutorials", "tutorialOk")) {
      menuShot = true;
      await sleep(500);
      await phone.page.screenshot({ path: path.join(outFolder, "web_main_menu.png") });
      continue;
    }
    const press = kMenuPresses.find(([component, operation, , argument]) => buttonFor(look, component, operation, argument));
    if (press) {
      const [component, operation, narration, argument] = press;
      step(narration);
      await phone.tap(buttonFor(look, component, operation, argument));
      await sleep(600);
      continue;
    }
    await sleep(250);
  }
  return false;
}

// The mean difference of two pictures, 0 (same) to 1, each scaled to 64x36: the web's one taken from
// the game's 16:9 screen in the middle of the page.
async function pictureDifference(page, webPicture, desktopPicture) {
  const load = async (file) => `data:image/png;base64,${(await readFile(file)).toString("base64")}`;
  return page.evaluate(async ([web, desktop, viewport]) => {
    const image = (source) => new Promise((resolve) => { const i = new Image(); i.onload = () => resolve(i); i.src = source; });
    const pixels = (picture, crop) => {
      const canvas = document.createElement("canvas");
      canvas.width = 64; canvas.height = 36;
      const context = canvas.getContext("2d");
      context.drawImage(picture, crop.x, crop.y, crop.width, crop.height, 0, 0, 64, 36);
      return context.getImageData(0, 0, 64, 36).data;
    };
    const [w, d] = await Promise.all([image(web), image(desktop)]);
    const scale = Math.min(viewport.width / 1280, viewport.height / 720);
    const crop = { width: 1280 * scale, height: 720 * scale };
    crop.x = (viewport.width - crop.width) / 2; crop.y = (viewport.height - crop.height) / 2;
    const a = pixels(w, crop), b = pixels(d, { x: 0, y: 0, width: d.width, height: d.height });
    let sum = 0;
    for (let i = 0; i < a.length; i += 4) for (let c = 0; c < 3; ++c) sum += Math.abs(a[i + c] - b[i + c]);
    return sum / (64 * 36 * 3 * 255);
  }, [await load(webPicture), await load(desktopPicture), kViewport]);
}

async function main() {
  await mkdir(outFolder, { recursive: true });
  const server = await serve(path.resolve(webFolder));
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
  let failure = null;
  try {
    const context = await browser.newContext({ viewport: kViewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on("pageerror", (error) => { failure = failure || `the page failed: ${error.message}`; });
    page.on("console", (message) => { if (message.type() === "error") console.log(`page: ${message.text()}`); });
    const phone = new Phone(page, await context.newCDPSession(page));
    const opened = performance.now();
    await page.goto(address);
    await page.waitForFunction(() => Module.finwhirlGame, null, { timeout: 60_000 });
    step(`the game's first frame came ${((performance.now() - opened) / 1000).toFixed(2)} s after the page was asked for`);
    const shots = {};
    if (!(await playToAWin(phone, shots))) throw new Error(failure || "level 1 was not won in time");
    const coins = await phone.setting("TotalScore");
    const unlocked = await phone.setting("SavedQuest");
    step(`coins ${coins}, levels unlocked up to index ${unlocked}`);
    if (coins < 1000 || unlocked < 1) throw new Error(`the win was not paid or unlocked nothing (coins ${coins}, SavedQuest ${unlocked})`);
    await page.waitForTimeout(1500);  // the last save reaches IndexedDB
    await page.reload();
    await page.waitForFunction(() => Module.finwhirlGame, null, { timeout: 60_000 });
    const keptCoins = await phone.setting("TotalScore");
    const keptUnlock = await phone.setting("SavedQuest");
    step(`after a reload: coins ${keptCoins}, levels unlocked up to index ${keptUnlock}`);
    if (keptCoins !== coins || keptUnlock !== unlocked) throw new Error("the saves did not survive a reload");
    for (const [web, desktop] of [["web_main_menu.png", "main_menu.png"], ["web_race.png", "race.png"]]) {
      const difference = await pictureDifference(page, path.join(outFolder, web), path.join(desktopShots, desktop));
      step(`${web} differs from the desktop's ${desktop} by ${(difference * 100).toFixed(1)}%`);
      if (difference > kPictureTolerance) throw new Error(`${web} does not look like the desktop's ${desktop}`);
    }
    if (failure) throw new Error(failure);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => { console.log("The phone player won level 1 and kept it."); },
            (error) => { console.error(`browser test failed: ${error.message}`); process.exit(1); });
