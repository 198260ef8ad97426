// The door of the stand-in for views that a later build brings.
export { NotAvailableYet } from "./NotAvailableYet";
