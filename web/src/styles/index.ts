// The page's global style sheet: importing this folder applies it.
import "./global.css";

export { warmFonts } from "./warmFonts";
