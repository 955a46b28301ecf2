# The group of experiments of the joint-analysis tests: five cultivars in four blocks
# at three sites. y1 has a site x cultivar interaction and a third site three times
# as variable (residual ratio above 7); y2 has neither. Written once to sites.csv:
#   Rscript make_sites.R
set.seed(20261218)
d <- expand.grid(cultivar = paste0("C", 1:5), bloco = 1:4, local = c("Sul", "Norte", "Oeste"))
site <- c(Sul = 0, Norte = 3, Oeste = -2)[d$local]
cult <- c(0, 1, 2, 3, 4)[as.integer(factor(d$cultivar))]
inter <- ifelse(d$local == "Norte", -cult * 1.5, 0)
sd1 <- ifelse(d$local == "Oeste", 1.5, 0.5)
d$y1 <- round(20 + site + cult + inter + 0.4 * d$bloco + rnorm(nrow(d), 0, sd1), 2)
d$y2 <- round(30 + site + 0.5 * cult + 0.3 * d$bloco + rnorm(nrow(d), 0, 0.8), 2)
write.csv(d[, c("local", "bloco", "cultivar", "y1", "y2")], "sites.csv", row.names = FALSE,
          quote = FALSE)
