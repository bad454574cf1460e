/* A client library that lacks one function the MySQL window needs (mysql_error). */
void *mysql_init(void *m) { return m; }
/* Zero means success in the MySQL client API, here as in the query and database selection stubs,
   so a caller sees no error. */
int mysql_options(void *m, int o, const void *v) { (void)m; (void)o; (void)v; return 0; }
void *mysql_real_connect(void *m) { return m; }
void mysql_close(void *m) { (void)m; }
int mysql_real_query(void *m) { (void)m; return 0; }
void *mysql_store_result(void *m) { return m; }
unsigned mysql_num_fields(void *r) { (void)r; return 0; }
unsigned long long mysql_num_rows(void *r) { (void)r; return 0; }
void *mysql_fetch_field_direct(void *r) { return r; }
/* Null marks the end of the rows, which agrees with the row count of zero. */
char **mysql_fetch_row(void *r) { (void)r; return 0; }
void mysql_free_result(void *r) { (void)r; }
int mysql_select_db(void *m) { (void)m; return 0; }
