// The product's name as the user reads it.
export const kProductTitle = "Vellumwick – Penholm";
