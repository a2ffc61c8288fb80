// Opens the contact page in a new window.
function openContact() {
  window.open("http://www.example.com/contact.htm", "contact");
}
